"""One reading of a statement by the system's grammar (sqlgrammar.lark) over the tokens of the peer's
reader (sqltext, as pgsql.tokens gives them): the tree the store writes PostgreSQL's statement from, or
the server's syntax error at the first token no rule takes. A form of PostgreSQL's own has no rule here,
so it is refused before PostgreSQL sees anything.
"""
import os
import sys
import threading

try:
    import lark
except ImportError:                  # an interpreter beside the system's: Debian's package serves it too
    sys.path.append('/usr/lib/python3/dist-packages')
    import lark
from lark.lexer import Lexer

from . import pgsql
from . import sqltext

_GRAMMAR = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'sqlgrammar.lark')
# the system's reserved words: no name, so a reserved word no rule takes is an error where it stands
_RESERVED = pgsql.reservedWords()
# the words of the system's functions: its category of function and type names less its types' words
# (a type is no function: INT4(x) is PostgreSQL's) and VERSION, which names no function of the system
_FUNCTIONS = pgsql.FUNCTIONS - {w for k in sqltext.TYPES for w in k.split()} - {
    'FLOAT4', 'FLOAT8', 'INT2', 'INT4', 'INT8', 'VERSION'}
_NUMBER_KINDS = (('APPROXNUM', set('eE')), ('EXACTNUM', {'.'}))


class _Feed(Lexer):
    """The reader's tokens as the grammar's terminals: a keyword the grammar names is its own terminal,
    any other word of the system's functions FUNC, any other unreserved word IDENT; a character the
    grammar has no terminal for stays one no rule takes."""

    def __init__(self, aConf):
        self.mByText = {t.pattern.value: t.name for t in aConf.terminals if t.pattern.type == 'str'}

    def lex(self, aTokens):
        sByText = self.mByText
        for i, t in enumerate(aTokens):
            if t.mKind == 'word':
                sType = sByText.get(t.mUpper)
                if sType is None:
                    sType = 'FUNC' if t.mUpper in _FUNCTIONS else 'IDENT'
            elif t.mKind == 'num':
                sType = next((k for k, c in _NUMBER_KINDS if c & set(t.mText)), 'INTNUM')
            elif t.mKind in ('qname', 'str', 'hex', 'mark'):
                sType = {'qname': 'QNAME', 'str': 'STRING', 'hex': 'HEX', 'mark': 'MARK'}[t.mKind]
            else:
                sType = sByText.get(t.mText, 'UNREAD')
            # its index among the reader's tokens rides as the line
            yield lark.Token(sType, t.mText, t.mStart, i, None, None, None, t.mEnd)


_PARSER = None
_LOCK = threading.Lock()


def _parser():
    global _PARSER
    with _LOCK:
        if _PARSER is None:
            with open(_GRAMMAR, encoding='utf-8') as f:
                _PARSER = lark.Lark(f.read(), parser='lalr', lexer=_Feed, propagate_positions=False,
                                    maybe_placeholders=False)
        return _PARSER


def parse(aSql, aTokens):
    """The tree of one statement (its tokens as pgsql.tokens gives them, a closing ";" left out); raises
    pgsql.Refused, the server's syntax error near the first token the grammar does not take."""
    try:
        return _parser().parse(aTokens)
    except lark.exceptions.UnexpectedToken as sErr:
        sAt = sErr.token.line if sErr.token.type != '$END' else None
        raise pgsql.syntaxError(aTokens[sAt] if isinstance(sAt, int) else None, aSql) from None
    except lark.exceptions.UnexpectedInput as sErr:
        raise pgsql.syntaxError(None, aSql) from None


def _nameIndices(aNode):
    """The token indices of a table_name's (or any node's) names, in order."""
    return [t.line for t in aNode.scan_values(lambda v: isinstance(v, lark.Token) and isinstance(v.line, int))]


def tableNames(aTree):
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
