"""One reading of a statement by the system's grammar (sqlgrammar.lark) over the tokens of the peer's
reader (sqltext, as pgsql.tokens gives them): the tree the store writes PostgreSQL's statement from, or
the server's syntax error at the first token no rule takes. A form of PostgreSQL's own has no rule here,
so it is refused before PostgreSQL sees anything.
"""
import os
import threading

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
