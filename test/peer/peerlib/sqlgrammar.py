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

from . import pgsql
from . import sqltext

_GRAMMAR = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'sqlgrammar.lark')
# the words of the system's functions: its category of function and type names less its types' words
# (a type is no function: INT4(x) is PostgreSQL's) and VERSION, which names no function of the system
_FUNCTIONS = pgsql.FUNCTIONS - {w for k in sqltext.TYPES for w in k.split()} - {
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
                sType = 'FUNC' if t.mUpper in _FUNCTIONS else 'IDENT'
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
            yield lark.Token(sType, t.mText, t.mStart, i, None, None, None, t.mEnd)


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


def _cachePath(aGrammar):
    """Where this grammar's tables are kept between runs: the user's cache, by the grammar's digest and
    the versions that read them."""
    sKey = hashlib.sha256(('%s\0%s\0%s' % (aGrammar, lark.__version__, sys.version)).encode('utf-8')).hexdigest()
    sBase = os.environ.get('XDG_CACHE_HOME') or os.path.join(os.path.expanduser('~'), '.cache')
    return os.path.join(sBase, 'velsql-peer', 'sqlgrammar-%s.marshal' % sKey[:24])


def _loaded(aPath):
    """The parser from its kept tables (data alone, no code), or None."""
    try:
        with open(aPath, 'rb') as f:
            sKept = marshal.load(f)
        sKept['data']['options']['lexer'] = _Feed
        sKept['data']['parser']['lexer_conf']['lexer_type'] = _Feed
        return lark.Lark.__new__(lark.Lark)._load(sKept)
    except Exception:                # absent, of another version or damaged: built anew
        return None


def _keep(aParser, aPath):
    """The parser's tables kept for the next run, where the user may write them."""
    sData, sMemo = aParser.memo_serialize([TerminalDef, Rule])
    sData = dict(sData, options=dict(sData['options'], lexer=None))
    sData['parser'] = dict(sData['parser'], lexer_conf=dict(sData['parser']['lexer_conf'], lexer_type=None))
    try:
        os.makedirs(os.path.dirname(aPath), mode=0o700, exist_ok=True)
        sTemporary = '%s.%d' % (aPath, os.getpid())
        with open(sTemporary, 'wb') as f:
            marshal.dump(_plain({'data': sData, 'memo': sMemo}), f)
        os.replace(sTemporary, aPath)
    except (OSError, ValueError):
        pass


def _parser():
    """The grammar's LALR parser: its tables take seconds to build, so they are kept between runs."""
    global _PARSER
    with _LOCK:
        if _PARSER is None:
            with open(_GRAMMAR, encoding='utf-8') as f:
                sGrammar = f.read()
            sPath = _cachePath(sGrammar)
            _PARSER = _loaded(sPath)
            if _PARSER is None:
                _PARSER = lark.Lark(sGrammar, parser='lalr', lexer=_Feed, propagate_positions=False,
                                    maybe_placeholders=False)
                _keep(_PARSER, sPath)
        return _PARSER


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
    except lark.exceptions.UnexpectedInput as sErr:
        raise pgsql.syntaxError(None, aSql) from None


def _nameIndices(aNode):
    """The token indices of a table_name's (or any node's) names, in order."""
    return [t.line for t in aNode.scan_values(lambda v: isinstance(v, lark.Token) and isinstance(v.line, int))]


def tableNames(aTree):
    """tableNames of a tree, worked out once for its shape."""
    sKept = getattr(aTree, 'mTableNames', None)
    if sKept is None:
        sKept = aTree.mTableNames = _tableNames(aTree)
    return sKept


def _tableNames(aTree):
    """The token indices of each name of a table, view, index or sequence the statement names where
    PostgreSQL looks it up by schema: [(first, last)] (last > first for a name with its schema), the name
    CREATE INDEX gives and the names of the statement's WITH clause left out (no schema holds them)."""
    sOut = []
    sLocal = set()
    for sNode in aTree.iter_subtrees():
        if sNode.data == 'cte':
            sLocal.add(_nameIndices(sNode.children[0])[0])
    for sNode in aTree.iter_subtrees_topdown():
        sTables = [c for c in sNode.children if isinstance(c, lark.Tree) and c.data == 'table_name']
        if sNode.data == 'create_index':
            sTables = sTables[1:]
        for sTable in sTables:
            sParts = _nameIndices(sTable)
            sOut.append((sParts[0], sParts[-1]))
        if sNode.data == 'column_ref' and len(sNode.children) == 3:
            # schema.table.column
            sParts = _nameIndices(sNode)
            sOut.append((sParts[0], sParts[1]))
        if sNode.data == 'column_target':
            sParts = _nameIndices(sNode)
            if len(sParts) == 2:
                sOut.append((sParts[0], sParts[0]))
            else:
                sOut.append((sParts[0], sParts[1]))
    return sOut, sLocal
