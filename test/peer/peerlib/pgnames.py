"""The store's names in PostgreSQL.

A name of the system (a quoted name is exactly its text, an unquoted one its
ASCII capitals) is kept in PostgreSQL with the case of its ASCII letters
swapped, and always written double-quoted there: the system's NOTE is
PostgreSQL's "note", the system's note is "NOTE", Mixed is "mIXED". PostgreSQL's
own folding of unquoted names to lower case then stands for the system's folding
to capitals, and two names the system tells apart stay apart. Every other
character is kept as it is, so the mapping is its own inverse.
"""

import hashlib
import re

from . import names

# the schema of the user's tables, views, indexes and sequences: on no session's search_path, and
# holding no type, function or operator of the store's, so that no user name stands for one of those
USER_SCHEMA = 'vel_user'

_SWAP = str.maketrans('abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ',
                      'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz')


def pgName(aSystemName):
    """The name PostgreSQL keeps for the system's name aSystemName."""
    return aSystemName.translate(_SWAP)


def systemName(aPgName):
    """The system's name of what PostgreSQL keeps as aPgName."""
    return aPgName.translate(_SWAP)


def pgQuoted(aSystemName):
    """The system's name written as a quoted name of PostgreSQL's SQL."""
    return names.quote(pgName(aSystemName))


def privateName(aKind, aStem):
    """A name the store gives PostgreSQL for its own use (a WITH query, its column, a table's alias, a helper
    relation, a savepoint), quoted: aKind, a double quote, then aStem. No name of the system holds a double
    quote (a quoted name has no escape), so no user's name is ever one of these; and aKind, which holds none,
    keeps the kinds apart. A name longer than PostgreSQL keeps ends in a digest of its stem instead."""
    sName = '%s"%s' % (aKind, aStem)
    if len(sName.encode('utf-8')) > _LONGEST:
        sDigest = hashlib.sha256(aStem.encode('utf-8')).hexdigest()[:16]
        sName = sName.encode('utf-8')[:_LONGEST - 17].decode('utf-8', 'ignore') + '#' + sDigest
    return names.quote(sName)


# the bytes of a name PostgreSQL keeps (NAMEDATALEN - 1)
_LONGEST = 63


def withoutPrivate(aMessage, aKind):
    """PostgreSQL's message or plan with each name privateName made of aKind and a name of PostgreSQL's as that
    name: quoted ("r"x" as "x", a plan's "r""x" as "x") or before a column's ("r"x.y as x.y), as PostgreSQL
    writes names in its messages and plans."""
    sTag = re.escape(aKind) + '"'
    aMessage = re.sub('"%s"((?:[^"]|"")*)"' % sTag, r'"\1"', aMessage)
    aMessage = re.sub('"%s([^"\\s,()][^"]*)"' % sTag, r'"\1"', aMessage)
    return re.sub('(?<![\\w"])%s([^"\\s.]+)\\.' % sTag, r'\1.', aMessage)
